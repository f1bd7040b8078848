#pragma once
// A fresh project with a few objects of every kind whose code and parameters the relation
// routines read: templates Home (1), Script (2, a publication script), Server (3, server
// script) and Page (4, parameters of every sub-list type); components Menu (1, a parameter
// of sub-list Components) and Footer (2); the resource Logo (1); the database Shop (1).
#include "platform/engine/ParameterDefinition.h"
#include "store/ProjectFixture.h"
#include "store/ProjectObject.h"

#include <QChar>
#include <QStringList>

namespace lvtest {

class RelationsFixture : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        addTemplate("Home", 0);
        addTemplate("Script", 1);
        addTemplate("Server", 2);
        addTemplate("Page", 0, "",
                    parameters({{"Target", 2}, {"Comp", 3}, {"Pic", 1}, {"Db", 5}, {"Scr", 10}, {"Any", 11}, {"Free", 0}}));
        addComponent("Menu", "", parameters({{"Item", 3}}));
        addComponent("Footer");
        add(project().Resources(), {{"Name", "Logo"}});
        add(project().Databases(), {{"Name", "Shop"}, {"Type", 0}});
    }

    static lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }

    static QString parameters(std::initializer_list<std::pair<const char*, int>> defs) {
        QStringList dumps;
        for (const auto& [name, type] : defs) {
            lvengine::ParameterDefinition d;
            d.setName(QString::fromUtf8(name));
            d.setSublistType(type);
            dumps << d.Dump();
        }
        return dumps.join(QChar(0));
    }
    static int addTemplate(const QString& name, int type, const QString& code = {}, const QString& params = {}) {
        return add(project().Templates(), {{"Name", name}, {"Type", type}, {"Code", code}, {"Parameters", params}});
    }
    static int addComponent(const QString& name, const QString& code = {}, const QString& params = {}) {
        return add(project().Components(), {{"Name", name}, {"Code", code}, {"Parameters", params}});
    }
    // Entries joined by Chr(0), written with "\n" between them.
    static QString nul(const char* lines) { return QString::fromUtf8(lines).replace(u'\n', QChar(0)); }
};

}  // namespace lvtest
