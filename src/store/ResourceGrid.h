#pragma once
// A template's or component's resource list ("name|location" entries joined by ";") in
// the two-column resource grid, reached by dispatch ids.
#include <QString>

namespace automation {
struct IDispatchById;
}

namespace GlobalRoutines {

// Clears every data cell and writes entry i into row i; an empty location shows as
// "%(_ServerPath)". The grid keeps its number of rows.
void FillResourceGrid(automation::IDispatchById& grid, const QString& resources);
// The grid's rows with a name as a resource list text.
QString GetResourceGridText(automation::IDispatchById& grid);

}  // namespace GlobalRoutines
