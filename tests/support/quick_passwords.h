#pragma once
// Quick logins for tests. A hash at the program's iteration count takes a
// noticeable time to make and to check; while a QuickPasswords lives, new
// hashes use a handful of iterations (a check reads the count from the
// stored form). For tests that link core_model.
#include "core/base/passwords.h"
#include "core/model/database.h"
#include "core/model/users.h"

namespace testing {

class QuickPasswords {
public:
    QuickPasswords() { core::setTestPasswordIterations(kIterations); }
    ~QuickPasswords() { core::setTestPasswordIterations(0); }
    QuickPasswords(const QuickPasswords &) = delete;
    QuickPasswords &operator=(const QuickPasswords &) = delete;

    // Stores the template's support account again with a quick hash of its
    // password; needs the program folder with the templates.
    void quickSupportAccount(const QString &name = QStringLiteral("KORVAN"),
                             const QString &password = QStringLiteral("qop")) const
    {
        core::Database db = core::openDatabase(core::dbSabit);
        if (const auto row = core::FindUser(db, name))
            core::SetUserPassword(db, row->id, password);
    }

    static constexpr int kIterations = 2;
};

} // namespace testing
