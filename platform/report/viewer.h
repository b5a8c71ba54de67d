#pragma once
// The report window: the report's toolbar and its pages with zoom and paging.
#include <QWidget>

class QToolBar;
class QScrollArea;
class QAction;

namespace platform::report {

class Report;
class PageView;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(Report *report);
    ~ReportViewer() override;

    Report *report() const { return m_report; }
    int currentPage() const { return m_page; } // from 0
    void setCurrentPage(int index);
    int pageCount() const;
    // The zoom in force in percent (a page-width zoom resolved).
    double zoomPercent() const;
    QToolBar *toolBar() const { return m_toolBar; }
    // The tool at a position as the window shows it.
    QAction *toolAction(int position) const;

    // The engine's own work of its tools (print, copy, find, zoom, paging).
    void engineAction(int id);
    // Brings the tool buttons in line with the report's Tools.
    void refreshToolbar();

    // The element the last find stopped at: page and element index, or -1.
    int foundElement() const { return m_found; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pagesChanged();
    void find();
    void copyPage();
    void askPage();
    void updateView();

    Report *m_report;
    QToolBar *m_toolBar;
    QScrollArea *m_scroll;
    PageView *m_view;
    QList<QAction *> m_actions;
    int m_page = 0;
    int m_found = -1;
    double m_zoom = 100;
    bool m_fitWidth = false;
    bool m_fitPage = false;
    QString m_lastFind;
    friend class PageView;
};

} // namespace platform::report
