#pragma once
// The drive, folder and file lists of the screens that choose a folder or a
// file: a drive box of the machine's drive roots, a drive's folders as a list
// (the way up, then the subfolders of the current folder; a double-click opens
// a folder), and the files of a folder that match a pattern.
#include <QListWidget>

class QComboBox;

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

// The drive box: one item per drive root; choosing one moves `folders` to
// that drive's root.
QComboBox *makeDriveBox(QWidget *parent, const QString &name, FolderList *folders);
// Shows the drive that holds `path` as the current item, without moving the
// folder list.
void selectDrive(QComboBox *drive, const QString &path);

// The files of a folder whose names match the pattern without regard to
// letter case, sorted by name; the selected item is the chosen file.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(const QString &pattern, QWidget *parent = nullptr);

    QString pattern() const { return m_pattern; }
    QString path() const { return m_path; }
    // Lists the folder's files; nothing is selected afterwards.
    void setPath(const QString &path);
    // Lists the current folder again.
    void refresh() { setPath(m_path); }
    // The selected file's name; empty when none is selected.
    QString fileName() const;

private:
    QString m_pattern;
    QString m_path;
};

} // namespace platform::widgets
