#pragma once
// The wrapper's enumerations and its parameter record.
#include <QString>

namespace enginewrapper {

// The wrapper's own failures. The value of ewErrFileDoesNotExist reaches hosts as
// FileDoesNotExistNumber, since an error number 0 reads as success.
enum EngineErrors {
    ewErrFileDoesNotExist = 0,
    ewErrEngineIsRunning = 1,
    ewErrEngineNotInitialized = 2,
    ewErrTemplateNotFound = 3,
    ewErrEngineIsAlreadyRunning = 4,
};
inline constexpr int FileDoesNotExistNumber = 53;

enum enumMessage { smMessageError = 0, smMessageWarning = 1, smMessageNormal = 2, smMessageDebug = 3 };

struct ParamType {
    QString sName;
    QString sValue;
};

}  // namespace enginewrapper
