#pragma once
// The texts, locks and edits of the data cells a SpreadGrid holds no cell of its own for
// (1-based column and row): edit cells, painted and edited through the grid's delegate.
#include <QString>

namespace platform::grid {

class CellSource {
public:
    virtual QString text(int col, int row) = 0;
    virtual bool locked(int col, int row) = 0;
    // The user committed a changed text; the grid raises Change after it.
    virtual void edited(int col, int row, const QString& text) = 0;

protected:
    ~CellSource() = default;
};

}  // namespace platform::grid
