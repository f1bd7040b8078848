#pragma once
// An object identifier shown at a break; this system holds no automation objects, so
// Object is always nothing.
#include <QString>
#include <memory>

namespace lvengine {

class EngineObjectIdentifier {
public:
    const QString& Name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    std::shared_ptr<void> Object() const { return nullptr; }
    const QString& Text() const { return m_text; }
    void setText(const QString& v) { m_text = v; }

private:
    QString m_name;
    QString m_text;
};

}  // namespace lvengine
