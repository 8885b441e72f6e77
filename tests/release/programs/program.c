/* The smallest Windows GUI program: the release check's program fixtures are this with a
   version block and a manifest. */
void WinMainCRTStartup(void) {}
