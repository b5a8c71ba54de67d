#pragma once
// A small tmpfs mounted over a folder for the length of a test (a full disk,
// a folder that runs no programs). Mounting needs root; a test without it
// is skipped.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>

#include <sys/mount.h>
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
    // bytes back.
    void fill(const QString &name, qint64 leave = 0) const
    {
        QFile f(m_folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
        // What a partial block left.
        while (f.write("x", 1) == 1 && f.flush()) {
        }
        f.resize(std::max<qint64>(0, f.size() - leave));
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace testing
