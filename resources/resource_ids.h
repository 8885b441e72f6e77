/* Identifiers shared by the resource scripts, the Win32 views, the window logic and the
   end-to-end driver. Plain #defines so that windres can read them too. */
#ifndef STASHKIT_RESOURCE_IDS_H
#define STASHKIT_RESOURCE_IDS_H

/* Main menu (resource name) and accelerators */
#define IDR_MAINMENU 100
#define IDR_ACCELERATORS 101
#define IDD_FOLDER_SETTINGS 102
#define IDB_BROWSE 103
#define IDB_BROWSE_DISABLED 104

/* File menu */
#define IDM_F_GETBD 1001
#define IDM_F_SORTFORRESTORE 1002
#define IDM_F_EXIT 1003
/* Edit menu */
#define IDM_E_CHECK 1101
#define IDM_E_UNCHECK 1102
#define IDM_E_BACKUP 1103
#define IDM_E_RESTORE 1104
#define IDM_E_UNDORESTORE 1105
#define IDM_E_HISTORY 1106
/* View menu: one radio group, in menu order */
#define IDM_V_HALF 1201
#define IDM_V_1H 1202
#define IDM_V_3H 1203
#define IDM_V_6H 1204
#define IDM_V_24H 1205
#define IDM_V_72H 1206
#define IDM_V_ALL 1207
/* Settings menu */
#define IDM_T_AUTOBU 1301
#define IDM_T_QUILEXEC 1302
#define IDM_T_CONFIRM 1303
#define IDM_T_REPORT_ALWAYS 1311
#define IDM_T_REPORT_AUTOBUONLY 1312
#define IDM_T_REPORT_QUILONLY 1313
#define IDM_T_REPORT_RSTONLY 1314
#define IDM_T_REPORT_NONE 1315
#define IDM_T_RESTSRC_001 1321
#define IDM_T_RESTSRC_002 1322
#define IDM_T_RESTSRC_003 1323
#define IDM_T_SETDIR 1331
/* Help menu */
#define IDM_H_VIEWALLBOARD 1401
#define IDM_H_QUIL 1402
#define IDM_H_ABOUT 1403

/* Main window controls */
#define IDC_LISTVIEW1 2001
#define IDC_BOARD_COUNT 2002    /* board count */
#define IDC_STATUS_MARK 2003    /* host-end status mark */
#define IDC_STATUS_CAPTION 2004 /* "Quil：" */
#define IDC_BTNBKUP 2005
#define IDC_BTNREST 2006
#define IDC_RUN_TEXT 2007     /* what a long run does and how far it is */
#define IDC_RUN_PROGRESS 2008 /* its progress bar */
#define IDC_BTNSTOP 2009      /* 中止 */

/* Strings: the captions of controls the main window makes itself */
#define IDS_BACKUP_BUTTON 4001
#define IDS_RESTORE_BUTTON 4002
#define IDS_STOP_BUTTON 4003

/* Folder settings dialog controls */
#define IDC_EXE_PATH 3001 /* Quillby's program file */
#define IDC_BROWSE_EXE 3002
#define IDC_LOG_FOLDER 3003 /* Quillby's log folder */
#define IDC_BROWSE_LOG 3004
#define IDC_EXE_LABEL 3005
#define IDC_LOG_LABEL 3006
/* ButtonOk and ButtonCancel are IDOK (1) and IDCANCEL (2). */

/* Folder chooser ("ディレクトリの選択"); its OK and Cancel are IDOK and IDCANCEL. */
#define IDD_SELECT_DIR 105
#define IDC_SD_PATH 3101    /* the current folder's path */
#define IDC_SD_FOLDERS 3102 /* the folder tree */
#define IDC_SD_FILES 3103   /* the current folder's files, greyed */
#define IDC_SD_DRIVES 3104

/* A board's history ("<板名> の履歴 - Stashkit"); 閉じる is IDCANCEL. */
#define IDD_HISTORY 106
#define IDC_HISTORY_VERSIONS 3201 /* the list now and in 001 to 003 */
#define IDC_HISTORY_HEADING 3202  /* the line above the titles */
#define IDC_HISTORY_TITLES 3203   /* the threads the selected copy would bring back */
#define IDC_HISTORY_NOTE 3204     /* why no copy may be put back */
#define IDC_HISTORY_RESTORE 3205  /* この版を書き戻す */

#endif
