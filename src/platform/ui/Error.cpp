/*
 * Builds the numbered error and turns other exceptions into it, so callers can handle one type.
 */
#include "platform/ui/Error.h"

#include <cassert>

namespace platform {

Error::Error(int number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)) {
    assert(number != 0 && "error number 0 is never an error");
    // Where assert is compiled out, number 0 becomes 51, so an Error still carries a nonzero
    // number.
    if (m_number == 0) m_number = err::Internal;
    // The text is built now because what() is noexcept and returns a pointer into this string.
    // Source and description are filled in together, so a "%3" inside the source is not replaced.
    m_what = QStringLiteral("%1 (%2): %3").arg(m_number).arg(m_source, m_description).toStdString();
}

Error Error::rethrownFrom(const QString& source) const {
    return Error(m_number, source, m_description);
}

Error errorFromException(std::exception_ptr e, const QString& source) {
    try {
        // A null pointer throws nothing and reaches the last return.
        if (e) std::rethrow_exception(e);
    } catch (const Error& error) {
        // An Error keeps its own source; the argument is not used for it.
        return error;
    } catch (const std::exception& other) {
        return Error(err::Internal, source, QStringLiteral("Internal error: %1").arg(QString::fromUtf8(other.what())));
    } catch (...) {
        return Error(err::Internal, source, QStringLiteral("Internal error"));
    }
    return Error(err::Internal, source, QStringLiteral("Internal error"));
}

bool tryStep(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace platform
