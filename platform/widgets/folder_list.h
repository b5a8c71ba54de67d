#pragma once
// A drive's folders as a list: the way up, then the subfolders of the
// current folder; a double-click opens a folder.
#include <QListWidget>

namespace platform::widgets {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Shows the folder and reports it through Change (also when unchanged).
    void setPath(const QString &path);

signals:
    void Change(const QString &path);

private:
    QString m_path;
};

} // namespace platform::widgets
