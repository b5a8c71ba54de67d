#pragma once
// The shared screen builders, as the parameter screens call them.
#include "core/ui/screen_parts.h"

namespace parameters {

using core::cellNumber;
using core::clearOptions;
using core::kOranUstSinir;
using core::kTutarUstSinir;
using core::makeBox;
using core::makeButton;
using core::makeHelpPicture;
using core::makeNumberCell;
using core::makeWholeNumberBox;

} // namespace parameters
