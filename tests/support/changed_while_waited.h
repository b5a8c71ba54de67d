#pragma once
// Another copy that holds a database's write lock and, once the program
// starts waiting for it, changes the file and lets go: what the program
// finds under the lock is no longer what it checked before it.
#include "platform/db/database.h"

#include <QString>

#include <optional>

namespace testing {

class ChangedWhileWaited {
public:
    // Holds `path` from now on; `change` runs on that copy's connection
    // when the first statement of the program waits for it.
    ChangedWhileWaited(const QString &path, const QString &change) : m_change(change)
    {
        m_other.emplace(path);
        m_other->begin(true);
        m_previous = platform::db::busyWaitHook();
        platform::db::setBusyWaitHook([this](bool waiting) {
            if (!waiting || !m_other || !m_other->inTransaction())
                return;
            m_other->execute(m_change);
            m_other->commit();
            ++m_changes;
        });
    }
    ~ChangedWhileWaited()
    {
        platform::db::setBusyWaitHook(m_previous);
        if (m_other)
            m_other->rollback();
    }
    ChangedWhileWaited(const ChangedWhileWaited &) = delete;
    ChangedWhileWaited &operator=(const ChangedWhileWaited &) = delete;

    // How many times the change was made (once when the program waited).
    int changes() const { return m_changes; }

private:
    QString m_change;
    std::optional<platform::db::Database> m_other;
    platform::db::BusyWaitHook m_previous;
    int m_changes = 0;
};

} // namespace testing
