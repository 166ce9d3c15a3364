// Declarations of this area are added by its owner.
#pragma once
#include "os2/base.h"
