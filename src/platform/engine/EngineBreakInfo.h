#pragma once
// Where a paused run stands: the object, its code, the element and its position, the
// message of an error or Debug break, the identifiers and the output so far.
#include "platform/engine/EngineMessage.h"
#include "platform/engine/EngineParameterList.h"
#include "platform/engine/EngineParseElement.h"

#include <memory>

namespace lvengine {

class EngineBreakInfo {
public:
    // 1 a component, 0 a template or script.
    int ObjectKind() const { return m_objectKind; }
    void setObjectKind(int v) { m_objectKind = v; }
    int ObjectId() const { return m_objectId; }
    void setObjectId(int v) { m_objectId = v; }
    const QString& Code() const { return m_code; }
    void setCode(const QString& v) { m_code = v; }
    std::shared_ptr<EngineParseElement> ParseElement() const { return m_element; }
    void setParseElement(std::shared_ptr<EngineParseElement> v) { m_element = std::move(v); }
    bool HasPosition() const { return m_hasPosition; }
    void setHasPosition(bool v) { m_hasPosition = v; }
    // From 0, into Code.
    qsizetype Position() const { return m_position; }
    void setPosition(qsizetype v) { m_position = v; }
    std::shared_ptr<EngineMessage> Message() const { return m_message; }
    void setMessage(std::shared_ptr<EngineMessage> v) { m_message = std::move(v); }
    std::shared_ptr<EngineParameterList> Identifiers() const { return m_identifiers; }
    void setIdentifiers(std::shared_ptr<EngineParameterList> v) { m_identifiers = std::move(v); }
    const QString& OutputSoFar() const { return m_outputSoFar; }
    void setOutputSoFar(const QString& v) { m_outputSoFar = v; }

private:
    int m_objectKind = 0;
    int m_objectId = 0;
    QString m_code;
    std::shared_ptr<EngineParseElement> m_element;
    bool m_hasPosition = false;
    qsizetype m_position = 0;
    std::shared_ptr<EngineMessage> m_message;
    std::shared_ptr<EngineParameterList> m_identifiers;
    QString m_outputSoFar;
};

}  // namespace lvengine
