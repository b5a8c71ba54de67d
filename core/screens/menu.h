#pragma once
// The main window's vertical menu: groups whose items open child screens
// or run actions, and the table that says what each item does.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace core {

enum class MenuAction { Screen, Exit, VersionNotes, VersionCheck, RemoteSupport };

struct MenuEntry {
    int group;           // 1-based
    int item;            // 1-based
    QString caption;
    MenuAction action;
    QString screen;      // registered screen name (MenuAction::Screen)
    QString rightsCode;
    QString strValue;    // set as the screen's "Str" before it opens
    bool atLeftEdge;     // placement of the child screen
};

QStringList menuGroupCaptions();
const QList<MenuEntry> &menuTable();
// The entry of a group and item, or nullptr.
const MenuEntry *findMenuEntry(int group, int item);
// The group open at start.
inline constexpr int kStartGroup = 2;

// A menu of groups: the header of every group is a button; the items of the
// open group are listed under its header.
class VerticalMenu : public QWidget {
    Q_OBJECT
public:
    explicit VerticalMenu(QWidget *parent = nullptr);

    // Groups and their item captions; group 1 is the first list.
    void setMenus(const QStringList &groups, const QList<QStringList> &items);
    void openGroup(int group);
    int currentGroup() const { return m_current; }
    int groupCount() const { return int(m_headers.size()); }
    // The header of a group and the button of an item (1-based), or nullptr.
    QPushButton *groupButton(int group) const;
    QPushButton *itemButton(int group, int item) const;

signals:
    void MenuItemClick(int group, int item);

private:
    QVBoxLayout *m_layout = nullptr;
    QVector<QPushButton *> m_headers;
    QVector<QWidget *> m_pages;
    QVector<QVector<QPushButton *>> m_items;
    int m_current = 0;
};

} // namespace core
