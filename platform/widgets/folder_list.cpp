#include "platform/widgets/folder_list.h"

#include <QDir>

namespace platform::widgets {

FolderList::FolderList(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        setPath(QDir::cleanPath(QDir(m_path).filePath(item->text())));
    });
}

void FolderList::setPath(const QString &path)
{
    m_path = QDir::cleanPath(path);
    clear();
    QDir dir(m_path);
    if (!dir.isRoot())
        addItem(QStringLiteral(".."));
    addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    emit Change(m_path);
}

} // namespace platform::widgets
