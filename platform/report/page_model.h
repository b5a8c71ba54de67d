#pragma once
// What a report run produces: pages of positioned texts, lines, boxes,
// pictures and check boxes, in twips from the paper's top left corner.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSharedData>
#include <QSizeF>
#include <QSize>
#include <QString>
#include <QStringView>

#include <iterator>

namespace platform::report {

// How the elements one item draws look: shared by all of them, so that a
// page of many texts keeps each text and its place, and little else.
struct ElementStyle : QSharedData {
    QString section;        // the name of the section that drew it
    QString name;           // the name of the item that drew it
    QFont font;
    QColor color;           // lines and box borders; black when not set
    QImage image;           // pictures
    int alignment = 0;      // Qt::Alignment
    int lineWidth = 1;      // lines and box borders, pixels at 100 %
    bool wordWrap = true;
    bool checked = false;   // check boxes
    bool keepAspectRatio = false; // pictures: whole, in proportion, centred
};

struct PageElement {
    enum Kind : quint8 { Text, Line, Box, Picture, CheckBox };
    Kind kind = Text;
    QRect rect;             // twips on the paper; for a line, from topLeft to bottomRight
    QString text;           // texts and check-box captions
    QExplicitlySharedDataPointer<ElementStyle> style; // never changed once shared

    const QString &section() const { return look().section; }
    const QString &name() const { return look().name; }
    const QFont &font() const { return look().font; }
    const QColor &color() const { return look().color; }
    const QImage &image() const { return look().image; }
    int alignment() const { return look().alignment; }
    int lineWidth() const { return look().lineWidth; }
    bool wordWrap() const { return look().wordWrap; }
    bool checked() const { return look().checked; }
    bool keepAspectRatio() const { return look().keepAspectRatio; }

    // Texts and check-box captions: the room the text is laid out in (the
    // box, less the tick square of a check box) and the size the text takes
    // there with the font it is drawn with, both in twips. Empty when there
    // is no text or nothing can measure it (no GUI application).
    QRectF textRoom() const;
    QSizeF textSize() const;
    // Whether the text is whole in its room: no wider and no taller.
    bool textFits() const;

private:
    const ElementStyle &look() const;
};

} // namespace platform::report

// Pages grow an element at a time: moved in memory, not copied.
Q_DECLARE_TYPEINFO(platform::report::PageElement, Q_RELOCATABLE_TYPE);

namespace platform::report {

// The elements of a page in the order they were drawn. A payroll page holds
// thousands: each is kept in 24 bytes, its text in one buffer of the page
// and its style in a table of the page, and read back as a PageElement.
class PageElements {
    struct Stored {
        QRect rect;
        quint32 style = 0;        // in m_styles
        quint32 textEnd : 28 = 0; // in m_texts; the text starts where the one before ends
        quint32 kind : 4 = 0;
    };
    static constexpr qsizetype kMaxTexts = (qsizetype(1) << 28) - 1; // characters a page keeps

public:
    // Reads the elements one after another, as values.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PageElement;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = PageElement;

        const_iterator() = default;
        PageElement operator*() const { return m_of->at(m_i); }
        const_iterator &operator++() { ++m_i; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++m_i; return was; }
        bool operator==(const const_iterator &other) const { return m_i == other.m_i; }
        bool operator!=(const const_iterator &other) const { return m_i != other.m_i; }

    private:
        friend class PageElements;
        const_iterator(const PageElements *of, qsizetype i) : m_of(of), m_i(i) {}
        const PageElements *m_of = nullptr;
        qsizetype m_i = 0;
    };

    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // Element `i`, its text copied out of the page.
    PageElement at(qsizetype i) const;
    // Element `i` with its text read in place: for a reader that is done
    // with it before the page changes or goes.
    PageElement view(qsizetype i) const;
    PageElement first() const { return at(0); }

    // What element `i` is without copying its text: the text stays valid
    // while the page is alive and not changed.
    PageElement::Kind kindAt(qsizetype i) const { return PageElement::Kind(m_items.at(i).kind); }
    const QRect &rectAt(qsizetype i) const { return m_items.at(i).rect; }
    QStringView textAt(qsizetype i) const
    {
        const qsizetype from = i > 0 ? qsizetype(m_items.at(i - 1).textEnd) : 0;
        return QStringView(m_texts).sliced(from, qsizetype(m_items.at(i).textEnd) - from);
    }
    const QExplicitlySharedDataPointer<ElementStyle> &styleAt(qsizetype i) const
    {
        return m_styles.at(m_items.at(i).style);
    }

    void append(const PageElement &e);
    // Element `i` takes another look (a text fitted to its room).
    void setStyle(qsizetype i, QExplicitlySharedDataPointer<ElementStyle> style);
    // Gives back the room kept for more elements.
    void squeeze();

private:
    quint32 styleIndex(const QExplicitlySharedDataPointer<ElementStyle> &style);

    QList<Stored> m_items;
    QString m_texts;
    QList<QExplicitlySharedDataPointer<ElementStyle>> m_styles;
    quint32 m_lastStyle = 0;
};

struct Page {
    int number = 0;         // from 1
    QSize size;             // twips
    PageElements elements;

    // The texts of the page, top to bottom, left to right.
    QStringList texts() const;
    // The text elements drawn by the item `name` (any letter case), in order.
    QList<PageElement> byName(const QString &name) const;
    // The elements drawn by one section.
    QList<PageElement> bySection(const QString &section) const;
    // The text of the first element drawn by `name`, empty when none.
    QString textOf(const QString &name) const;
};

using PageModel = QList<Page>;

} // namespace platform::report

Q_DECLARE_TYPEINFO(platform::report::Page, Q_RELOCATABLE_TYPE);
