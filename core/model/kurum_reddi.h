#pragma once
// The refusal of a database file by its opener. VeritabaniReddi: a file
// whose schema its template does not describe, at opening or before a
// write (openDatabase for sabit.mdb, user.mdb and IL.mdb). KurumReddi, of
// an institution's file (openKurumDatabase, openPersonelFile): also one
// that cannot be brought to this version or written (ErrKurumAcilamadi).
// Its description says why in the clerk's words; a screen shows it as a
// refusal, never as a program error.
#include "platform/error.h"

namespace core {

class VeritabaniReddi : public platform::Error {
public:
    using platform::Error::Error;
};

class KurumReddi : public VeritabaniReddi {
public:
    using VeritabaniReddi::VeritabaniReddi;
};

} // namespace core
