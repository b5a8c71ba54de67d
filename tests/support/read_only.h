#pragma once
// A file or folder this process may not write, for as long as the object
// lives: write permission taken away for an ordinary user, the immutable
// attribute for the superuser, whom permissions do not stop.
#include <QFile>
#include <QProcess>
#include <QString>

#include <unistd.h>

namespace testing {

class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString &path) : m_path(path), m_permissions(QFile::permissions(path))
    {
        if (::geteuid() == 0) {
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
            m_made = m_immutable;
        } else {
            m_made = QFile::setPermissions(path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser
                                                                    | QFile::WriteGroup | QFile::WriteOther));
        }
    }
    ~ReadOnlyPath() { release(); }
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    // False when the file system could not make it read-only.
    bool isReadOnly() const { return m_made; }
    void release()
    {
        if (!m_made)
            return;
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        else
            QFile::setPermissions(m_path, m_permissions);
        m_made = false;
    }

private:
    QString m_path;
    QFile::Permissions m_permissions;
    bool m_immutable = false;
    bool m_made = false;
};

} // namespace testing
