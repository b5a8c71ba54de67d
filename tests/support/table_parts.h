#pragma once
// A data table too long for one test function runs as several: Qt Test's
// watchdog counts all the rows of a function together. The class keeps
//   void nameRows(testing::TablePart part); // adds the rows part.takes() allows
//   void name();                            // the body, run for each row
// outside its slots, and declares the parts among its private slots:
//   PERSONEL_TABLE_PART(name, 1, 3)  ...  PERSONEL_TABLE_PART(name, 3, 3)
// which become the test functions name_1 ... name_3, each taking every
// third row of the table in its order.
#include <QtGlobal>

namespace testing {

class TablePart {
public:
    TablePart(int part, int parts) : m_part(part - 1), m_parts(parts) { Q_ASSERT(part >= 1 && part <= parts); }
    // Asked once for every row of the table, in order: whether this part
    // adds it.
    bool takes() { return m_next++ % m_parts == m_part; }

private:
    int m_part;
    int m_parts;
    int m_next = 0;
};

} // namespace testing

#define PERSONEL_TABLE_PART(name, part, parts)                                                                         \
    void name##_##part##_data() { name##Rows(testing::TablePart(part, parts)); }                                       \
    void name##_##part() { name(); }
