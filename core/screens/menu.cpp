/*
 * Holds the static table that maps each group and item to an action, plus the widget that shows
 * it. The widget stacks one header button per group, each followed by a page of item buttons, and
 * openGroup shows one page at a time. An item click emits MenuItemClick with 1-based numbers that
 * findMenuEntry can resolve. MenuButton shrinks its font to fit whenever it is resized.
 */
#include "core/screens/menu.h"

#include "core/ui/actions.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace core {

namespace {

// A menu button whose caption always shows whole: when the menu is too
// narrow for it, the caption gets a smaller font.
class MenuButton : public QPushButton {
public:
    MenuButton(const QString &caption, bool bold, QWidget *parent) : QPushButton(caption, parent)
    {
        // m_font keeps the requested font as the base for every fit, so a button that widens again
        // grows back to full size.
        m_font = font();
        m_font.setBold(bold);
        setFont(m_font);
        setMinimumHeight(sizeHint().height()); // a smaller caption keeps the button's height
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        // The caption is fitted after the base resize, so the width it measures is the new one.
        core::RunAction(this, [this] { fitCaption(); });
    }

private:
    void fitCaption()
    {
        // The room is measured with a style option like the one used to paint the button: the
        // contents area without frame and padding, with the flat feature when set.
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.text = text();
        if (isFlat())
            opt.features |= QStyleOptionButton::Flat;
        const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).width();
        constexpr qreal kSmallest = 6;
        QFont f = m_font;
        // The size steps down by 0.5 pt, never below 6 pt. For example, a 9 pt caption that first
        // fits at 7.5 pt goes 9, 8.5, 8, 7.5 and stops. If even 6 pt is too wide, it stays at 6.
        while (QFontMetrics(f).horizontalAdvance(text()) > room && f.pointSizeF() - 0.5 >= kSmallest)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        // The font is set only when the fitted result differs from the current one.
        if (f != font())
            setFont(f);
    }

    QFont m_font;
};

} // namespace

QStringList menuGroupCaptions()
{
    // Index 0 is group 1, and so on, matching the group numbers in menuTable.
    return {QStringLiteral("FİRMA"), QStringLiteral("PERSONEL"), QStringLiteral("BORDRO ve BELGELER"),
            QStringLiteral("DESTEK ve YEDEKLEME")};
}

const QList<MenuEntry> &menuTable()
{
    using A = MenuAction;
    // Fields follow MenuEntry's order. Groups 1 and 2 end with Exit and group 3 has none. Items
    // 4/1 and 4/2 open the same screen with the same rights code and differ only in strValue.
    static const QList<MenuEntry> table = {
        {1, 1, QStringLiteral("Firma Bilgileri"), A::Screen, QStringLiteral("frm_sabitler"), QStringLiteral("2"), {}, true},
        {1, 2, QStringLiteral("Kullanıcı Bilgileri"), A::Screen, QStringLiteral("frm_formlar"), QStringLiteral("1"), {}, false},
        {1, 3, QStringLiteral("Kanun Parametreleri"), A::Screen, QStringLiteral("frm_kanunParametreleri"), QStringLiteral("4"), {}, true},
        {1, 4, QStringLiteral("Diğer Parametreler"), A::Screen, QStringLiteral("frm_parametreler"), QStringLiteral("6"), {}, true},
        {1, 5, QStringLiteral("Çıkış"), A::Exit, {}, {}, {}, true},
        {2, 1, QStringLiteral("Personel Bilgileri"), A::Screen, QStringLiteral("frm_Personel"), QStringLiteral("3"), {}, true},
        {2, 2, QStringLiteral("Puantaj Hesaplama"), A::Screen, QStringLiteral("frm_puantaj"), QStringLiteral("5"), {}, true},
        {2, 3, QStringLiteral("Toplu Puantaj Aktar"), A::Screen, QStringLiteral("frm_puantajTOPLU"), QStringLiteral("7"), {}, true},
        {2, 4, QStringLiteral("Toplu Ücret Değiştir"), A::Screen, QStringLiteral("frm_topluAsgariUcret"), QStringLiteral("11"), {}, true},
        {2, 5, QStringLiteral("Toplu Bilgi Değiştirme"), A::Screen, QStringLiteral("frm_topluBilgiDegistir"), QStringLiteral("13"), {}, true},
        {2, 6, QStringLiteral("Çıkış"), A::Exit, {}, {}, {}, true},
        {3, 1, QStringLiteral("BORDRO"), A::Screen, QStringLiteral("frm_bordro"), QStringLiteral("8"), {}, true},
        {3, 2, QStringLiteral("Personel Belgeleri"), A::Screen, QStringLiteral("frm_belgeler"), QStringLiteral("9"), {}, true},
        {3, 3, QStringLiteral("Versiyonda Yapılanlar"), A::VersionNotes, {}, {}, {}, true},
        {3, 4, QStringLiteral("e-Bildirge"), A::Screen, QStringLiteral("frm_Ebildirge"), QStringLiteral("14"), {}, false},
        {4, 1, QStringLiteral("Yedek Al"), A::Screen, QStringLiteral("frm_zipper"), QStringLiteral("10"), QStringLiteral("z"), false},
        {4, 2, QStringLiteral("Yedeği Geri Aç"), A::Screen, QStringLiteral("frm_zipper"), QStringLiteral("10"), QStringLiteral("u"), false},
        {4, 3, QStringLiteral("Dos Aktarım"), A::Screen, QStringLiteral("frm_Aktar"), QStringLiteral("12"), {}, false},
        {4, 4, QStringLiteral("Versiyon Kontrol Et"), A::VersionCheck, {}, {}, {}, true},
        {4, 5, QStringLiteral("TEKNİK DESTEK"), A::RemoteSupport, {}, {}, {}, true},
    };
    // The table is built once and lives for the whole program, so pointers returned by
    // findMenuEntry stay valid.
    return table;
}

const MenuEntry *findMenuEntry(int group, int item)
{
    // A linear scan; each (group, item) pair appears once, so at most one entry matches. A pair
    // such as (3, 5) gives nullptr.
    for (const MenuEntry &e : menuTable()) {
        if (e.group == group && e.item == item)
            return &e;
    }
    return nullptr;
}

VerticalMenu::VerticalMenu(QWidget *parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
}

void VerticalMenu::setMenus(const QStringList &groups, const QList<QStringList> &items)
{
    // Deleting the pages also deletes their item buttons, which are their children, so m_items is
    // only cleared. This makes setMenus safe to call again. After it runs no page is open and
    // m_current is 0 until openGroup.
    qDeleteAll(m_headers);
    qDeleteAll(m_pages);
    m_headers.clear();
    m_pages.clear();
    m_items.clear();
    m_current = 0;
    for (int g = 0; g < groups.size(); ++g) {
        auto *header = new MenuButton(groups[g], true, this);
        header->setObjectName(QStringLiteral("menuGroup%1").arg(g + 1));
        core::connectAction(header, &QPushButton::clicked, this, [this, g] { openGroup(g + 1); });
        auto *page = new QWidget(this);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        QVector<QPushButton *> buttons;
        // If items is shorter than groups, value() gives an empty list, and that group gets a
        // header over an empty page.
        const QStringList captions = items.value(g);
        for (int i = 0; i < captions.size(); ++i) {
            auto *button = new MenuButton(captions[i], false, page);
            button->setObjectName(QStringLiteral("menuItem%1_%2").arg(g + 1).arg(i + 1));
            button->setFlat(true);
            // The numbers are emitted 1-based, the same as MenuEntry's.
            core::connectAction(button, &QPushButton::clicked, this, [this, g, i] { emit MenuItemClick(g + 1, i + 1); });
            pageLayout->addWidget(button);
            buttons.append(button);
        }
        pageLayout->addStretch(1);
        page->hide();
        m_layout->addWidget(header);
        // Stretch 1 lets the open page take the spare height while the headers keep theirs.
        m_layout->addWidget(page, 1);
        m_headers.append(header);
        m_pages.append(page);
        m_items.append(buttons);
    }
}

void VerticalMenu::openGroup(int group)
{
    // Out-of-range groups change nothing; with four groups, openGroup(0) or openGroup(5) leaves
    // the open page and m_current as they were.
    if (group < 1 || group > m_pages.size())
        return;
    // Exactly one page is visible afterwards; reopening the current group keeps it open.
    for (int g = 0; g < m_pages.size(); ++g)
        m_pages[g]->setVisible(g == group - 1);
    m_current = group;
}

// value() returns nullptr for an index out of range, so group 0 (index -1) gives nullptr.
QPushButton *VerticalMenu::groupButton(int group) const { return m_headers.value(group - 1, nullptr); }

QPushButton *VerticalMenu::itemButton(int group, int item) const
{
    // A bad group yields an empty vector, whose value() then returns nullptr.
    return m_items.value(group - 1).value(item - 1, nullptr);
}

} // namespace core
