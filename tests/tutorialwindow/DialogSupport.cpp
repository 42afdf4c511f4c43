// The dialog tests' device, content and frame support, built into this program too.
#include "dialogs/DialogTestSupport.cpp"
