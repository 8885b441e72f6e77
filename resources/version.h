/* The one place that names the programs' versions. The code, both resource scripts and the
   release script (scripts/release) take them from here; keep it plain C for the resource
   compiler. */
#ifndef STASHKIT_VERSION_H
#define STASHKIT_VERSION_H

/* What Stashkit shows about itself (caption, About box, restore log), and the release's name
   (Stashkit-<version>.zip, readme.txt). */
#define STASHKIT_VERSION_TEXT "1.01"

/* Stashkit's version block. */
#define STASHKIT_FILE_VERSION 1, 1, 0, 166
#define STASHKIT_FILE_VERSION_TEXT "1.1.0.166"
#define STASHKIT_PRODUCT_VERSION 1, 1, 0, 166
#define STASHKIT_PRODUCT_VERSION_TEXT "1.00"

/* Stashoff's version block. */
#define STASHOFF_FILE_VERSION 1, 20, 0, 9
#define STASHOFF_FILE_VERSION_TEXT "1.20.0.9"
#define STASHOFF_PRODUCT_VERSION 1, 0, 0, 0
#define STASHOFF_PRODUCT_VERSION_TEXT "1.00"

#endif
