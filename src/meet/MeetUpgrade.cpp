#include "meet/Meet.h"

// Brings an older meet database to the current layout. Runs from openTable; a database made
// by this version needs nothing.
void Meet::upgradeDatabase() { }
