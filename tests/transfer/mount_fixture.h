#pragma once
// A small tmpfs mounted over a folder for the length of a test (a full disk,
// a folder that runs no programs). Mounting needs root; a test without it
// is skipped.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

class SmallFileSystem {
public:
    // `options` as tmpfs takes them ("size=64k"); `flags` as mount(2) does
    // (MS_NOEXEC).
    SmallFileSystem(const QString &folder, const QByteArray &options, unsigned long flags = 0) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = ::geteuid() == 0
                    && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", flags, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }

    // Takes up every free byte with the file `name`, then gives `leave`
    // bytes back. False when it could not.
    bool fill(const QString &name, off_t leave = 0) const
    {
        const int fd = ::open(QFile::encodeName(m_folder + QLatin1Char('/') + name).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        // What a partial block left.
        while (::write(fd, "x", 1) == 1) {
        }
        struct stat st;
        const bool given = leave == 0
                           || (::fstat(fd, &st) == 0 && ::ftruncate(fd, std::max<off_t>(0, st.st_size - leave)) == 0);
        ::close(fd);
        return given;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace testing
