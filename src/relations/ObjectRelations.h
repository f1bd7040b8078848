#pragma once
// The dependency graph of the import, new-project and publication-script wizards: one record
// per template and component, the keys of what its code uses, and every key reachable from a
// key, each once.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace lvengine {
class EngineProject;
}

// One object of the graph: its own key and the keys it uses, in the order added.
class classRelationObject {
public:
    QString sId;
    int lCount = 0;

    // Appends a used key, unless it is the object's own key.
    void Add(const QString& sNewId);
    // Used key number lId (1 to lCount); "" outside.
    QString User(int lId) const;

private:
    QStringList m_users;
};

class classObjectRelations {
public:
    // The records under their keys; only templates and components have records.
    QHash<QString, std::shared_ptr<classRelationObject>> colObjects;
    // The project the objects come from, kept for the owner.
    lvengine::EngineProject* objProject = nullptr;

    // Adds to sList (keys joined by Chr(0)) the key sId and every key reachable from it that
    // the list does not hold yet: a depth-first walk in pre-order. The start key's own uses
    // are always looked at; other keys the list already holds are not descended into.
    void GetAllObjectsFrom(const QString& sId, QString& sList) const;
    // Records one object: sId its bare id, sList its template, component, resource and
    // database id lists (CR LF inside, Chr(0) between), sPrefix "tId=" or "cId=". A key
    // already recorded keeps its first record.
    void AddObject(const QString& sId, const QString& sList, const QString& sPrefix);
    // Adds to objNew the key of every id of a CR LF-separated list, of kind eType.
    void AddItems(classRelationObject& objNew, const QString& sList, int eType) const;
    // The key of a bare id: 0 component, 1 and 2 template or script, 3 database, 4 resource;
    // any other kind leaves the id bare.
    static QString GetId(const QString& sId, int eType);
};
