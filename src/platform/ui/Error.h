#pragma once
// The program's numbered error object: every layer fails only with this type.
#include <QString>
#include <exception>
#include <functional>
#include <string>

namespace platform {

class Error : public std::exception {
public:
    Error(int number, QString source, QString description);

    int number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }

    // The same error, passed on by another routine: the source names the new routine.
    Error rethrownFrom(const QString& source) const;

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_source;
    QString m_description;
    std::string m_what;
};

// Well-known numbers raised by the layers.
namespace err {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int Internal = 51;
inline constexpr int FileNotFound = 53;
inline constexpr int PathFileAccess = 75;
inline constexpr int ObjectNotSet = 91;
inline constexpr int InvalidFileFormat = 321;
inline constexpr int ElementMissing = 340;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int CannotCreateObject = 429;
inline constexpr int NotSupported = 438;
inline constexpr int WrongArgumentCount = 450;
inline constexpr int CancelSelected = 32755;
inline constexpr int IndexOutOfBounds = 35600;
inline constexpr int ElementNotFound = 35601;
inline constexpr int KeyNotUnique = 35602;
inline constexpr int InvalidKey = 35603;
inline constexpr int CircularReference = 35614;
}  // namespace err

// The error a caught exception stands for: an Error as it is, any other
// std::exception as 51 "Internal error" carrying its text.
Error errorFromException(std::exception_ptr e, const QString& source = QString());

// Runs one step and swallows its failure: "a failing step is skipped".
// Returns true when the step ran through.
bool tryStep(const std::function<void()>& step);

}  // namespace platform
