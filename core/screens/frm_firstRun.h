#pragma once
#include <QWidget>
#include <array>

class QFrame;
class QLabel;

namespace core {

// The set-up form: prepares folders, shortcut, regional settings and the
// machine identifier at every start, then shows the main window.
class frm_firstRun : public QWidget {
    Q_OBJECT
public:
    explicit frm_firstRun(QWidget *parent = nullptr);

    QFrame *Frame1 = nullptr;
    std::array<QLabel *, 2> Label1{};
    std::array<QLabel *, 2> imgX{};

    // Set when the set-up stopped on a failure.
    bool failed() const { return m_failed; }

public slots:
    void Form_Load();

private:
    void showTick(int step);

    bool m_failed = false;
};

} // namespace core
