/*
 * Lists for browsing a file system. FolderList shows one folder's subfolders and walks into one on
 * a double-click. The drive box moves a FolderList to the drive root chosen in it, and selectDrive
 * marks the drive that holds a path. FileList lists the files of a folder that match one pattern.
 * Each list keeps its own cleaned path and rebuilds its items from the disk on every setPath call.
 */
#include "platform/widgets/folder_list.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace platform::widgets {

FolderList::FolderList(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // Joining the item's text onto the current path and cleaning the result makes the ".."
        // item go up one level: C:/a/b with ".." gives C:/a.
        setPath(QDir::cleanPath(QDir(m_path).filePath(item->text())));
    });
}

void FolderList::setPath(const QString &path)
{
    m_path = QDir::cleanPath(path);
    clear();
    QDir dir(m_path);
    // A root has no parent, so it gets no ".." item.
    if (!dir.isRoot())
        addItem(QStringLiteral(".."));
    addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    emit Change(m_path);
}

QComboBox *makeDriveBox(QWidget *parent, const QString &name, FolderList *folders)
{
    auto *drive = new QComboBox(parent);
    drive->setObjectName(name);
    for (const QFileInfo &d : QDir::drives())
        drive->addItem(d.absolutePath());
    QObject::connect(drive, &QComboBox::activated, folders, [drive, folders] { folders->setPath(drive->currentText()); });
    return drive;
}

void selectDrive(QComboBox *drive, const QString &path)
{
    // The drive whose root is the longest start of the path.
    const QString absolute = QDir(path).absolutePath();
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drive->count(); ++i) {
        const QString root = drive->itemText(i);
        // The longest matching root wins: of the roots C:/ and C:/x/, the path C:/x/y picks C:/x/.
        // When no root matches, the current item stays as it was.
        if (absolute.startsWith(root, Qt::CaseInsensitive) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0)
        drive->setCurrentIndex(best);
}

FileList::FileList(const QString &pattern, QWidget *parent) : QListWidget(parent), m_pattern(pattern) {}

void FileList::setPath(const QString &path)
{
    m_path = QDir::cleanPath(path);
    clear();
    // Name filters of QDir match without regard to case unless told otherwise.
    addItems(QDir(m_path).entryList(QStringList{m_pattern}, QDir::Files | QDir::Hidden | QDir::System,
                                    QDir::Name | QDir::IgnoreCase));
    setCurrentRow(-1);
}

QString FileList::fileName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace platform::widgets
