#pragma once
// Small file systems mounted over a folder for the length of a test (a full
// disk, a folder that runs no programs, a disk of small blocks). Mounting
// needs root; a test without it is skipped.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <algorithm>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

// Takes up every free byte of the disk of `folder` with the file `name`,
// then gives `leave` bytes back. False when it could not.
inline bool fillFolder(const QString &folder, const QString &name, off_t leave = 0)
{
    const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + name).constData(),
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
    bool fill(const QString &name, off_t leave = 0) const { return fillFolder(m_folder, name, leave); }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A small ext2 file system of 1 KB blocks, none kept for root, in an image
// beside the folder mounted over it through a loop device. Needs root, the
// ext2 tools and a loop device; isMounted() tells.
class BlockFileSystem {
public:
    BlockFileSystem(const QString &folder, qint64 bytes) : m_folder(folder), m_image(folder + QStringLiteral(".img"))
    {
        QDir().mkpath(folder);
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"),
                                                            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        QFile image(m_image);
        if (::geteuid() != 0 || mkfs.isEmpty() || !image.open(QIODevice::WriteOnly) || !image.resize(bytes))
            return;
        image.close();
        m_mounted = QProcess::execute(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"),
                                             QStringLiteral("1024"), QStringLiteral("-m"), QStringLiteral("0"), m_image})
                        == 0
                    && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), m_image, folder})
                           == 0;
    }
    ~BlockFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
        QFile::remove(m_image);
    }
    BlockFileSystem(const BlockFileSystem &) = delete;
    BlockFileSystem &operator=(const BlockFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    bool fill(const QString &name, off_t leave = 0) const { return fillFolder(m_folder, name, leave); }

private:
    QString m_folder;
    QString m_image;
    bool m_mounted = false;
};

} // namespace testing
