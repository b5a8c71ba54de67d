/*
 * Holds one process-wide sibling-file connection in a function-local static. Opening a file closes
 * the previous connection first, so at most one is open.
 */
#include "core/model/sibling_db.h"

#include "platform/error.h"
#include "platform/fs/files.h"

namespace core {

std::unique_ptr<SiblingFile> &AdoBaglanti()
{
    static std::unique_ptr<SiblingFile> connection;
    return connection;
}

void closeAdoBaglanti() noexcept { AdoBaglanti().reset(); }

SiblingFile &openSiblingDb(const QString &path)
{
    if (!platform::fs::isFile(path))
        throw platform::Error(platform::ErrFileNotFound, QStringLiteral("File not found: ") + path);
    closeAdoBaglanti();
    AdoBaglanti() = platform::db::openSiblingFile(platform::fs::resolve(path));
    return *AdoBaglanti();
}

} // namespace core
