#pragma once
// The refusal of an institution's file by its one opener (openKurumDatabase,
// openPersonelFile): a file that cannot be brought to this version or
// written (ErrKurumAcilamadi), or whose schema at this version the template
// does not describe (its damage number). Its description says why in the
// clerk's words; a screen shows it as a refusal, never as a program error.
#include "platform/error.h"

namespace core {

class KurumReddi : public platform::Error {
public:
    using platform::Error::Error;
};

} // namespace core
