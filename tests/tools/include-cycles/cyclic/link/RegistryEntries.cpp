// Implements Registry.h, which has no source of its own name.
#include "Registry.h"
#include <vector>
#include "engine/Engine.h"
