#pragma once
#include "link/Registry.h"
