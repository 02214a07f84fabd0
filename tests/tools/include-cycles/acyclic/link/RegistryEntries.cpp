#include "Registry.h"
// #include "engine/Engine.h"
/* a note
#include "engine/Engine.h"
*/
#include "Engine.h"
