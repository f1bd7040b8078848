#pragma once
// The ODBC driver manager's environment: the data sources it knows.
#include <QString>
#include <vector>

namespace odbc {

struct DataSource {
    QString name;
    QString description;  // the driver's description
};

class OdbcEnvironment {
public:
    enum class Scope { User, System, Both };

    // The data sources in the order the driver manager lists them: user sources first.
    static std::vector<DataSource> DataSources(Scope scope = Scope::Both);
};

}  // namespace odbc
