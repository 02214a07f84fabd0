#pragma once
#include "link/Manager.h"
