#include "relations/ObjectRelations.h"

#include "platform/vellumkit/VellumUtility.h"

#include <QSet>
#include <utility>
#include <vector>

using vellumkit::VellumUtility;

void classRelationObject::Add(const QString& sNewId) {
    if (sNewId == sId) return;
    m_users.append(sNewId);
    ++lCount;
}

QString classRelationObject::User(int lId) const {
    return lId >= 1 && lId <= m_users.size() ? m_users.at(lId - 1) : QString();
}

void classObjectRelations::GetAllObjectsFrom(const QString& sId, QString& sList) const {
    const QChar sep(0);
    // Whole entries only: the key of template 1 is not held by a list holding template 12's.
    QSet<QString> held;
    if (!sList.isEmpty()) {
        for (const QString& entry : sList.split(sep)) held.insert(entry);
    }
    const auto append = [&](const QString& key) {
        if (!sList.isEmpty()) sList += sep;
        sList += key;
        held.insert(key);
    };
    if (!held.contains(sId)) append(sId);

    // The walk keeps its own stack of (record, next use), so a long chain of objects cannot
    // run out of the thread's stack.
    std::vector<std::pair<const classRelationObject*, int>> stack;
    const auto enter = [&](const QString& key) {
        const auto it = colObjects.constFind(key);
        if (it != colObjects.constEnd() && *it) stack.emplace_back(it->get(), 1);
    };
    enter(sId);
    while (!stack.empty()) {
        auto& [record, next] = stack.back();
        if (next > record->lCount) {
            stack.pop_back();
            continue;
        }
        const QString key = record->User(next++);
        if (held.contains(key)) continue;
        append(key);
        enter(key);
    }
}

void classObjectRelations::AddObject(const QString& sId, const QString& sList, const QString& sPrefix) {
    auto objNew = std::make_shared<classRelationObject>();
    objNew->sId = sPrefix + sId;
    const QString sep(QChar(0));
    AddItems(*objNew, VellumUtility::Field(sList, 1, sep), 1);
    AddItems(*objNew, VellumUtility::Field(sList, 2, sep), 0);
    AddItems(*objNew, VellumUtility::Field(sList, 3, sep), 4);
    AddItems(*objNew, VellumUtility::Field(sList, 4, sep), 3);
    if (colObjects.contains(objNew->sId)) return;
    colObjects.insert(objNew->sId, objNew);
}

void classObjectRelations::AddItems(classRelationObject& objNew, const QString& sList, int eType) const {
    if (sList.isEmpty()) return;
    // Every CR LF-separated field, empty ones kept, cut once rather than counted for each.
    for (const QString& id : sList.split(QStringLiteral("\r\n"))) objNew.Add(GetId(id, eType));
}

QString classObjectRelations::GetId(const QString& sId, int eType) {
    switch (eType) {
        case 0: return QStringLiteral("cId=") + sId;
        case 1:
        case 2: return QStringLiteral("tId=") + sId;
        case 3: return QStringLiteral("dbId=") + sId;
        case 4: return QStringLiteral("pId=") + sId;
        default: return sId;
    }
}
