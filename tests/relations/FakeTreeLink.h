#pragma once
// The main window's tree as the problem list sees it: the nodes it holds, and the clicks it
// is asked to make.
#include "relations/IMainTreeLink.h"

#include <QPixmap>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace lvtest {

class FakeTreeLink : public relations::IMainTreeLink {
public:
    QSet<QString> nodes;
    QStringList clicked;
    bool NodeExists(const QString& sKey) override { return nodes.contains(sKey); }
    QPixmap NodeImage(const QString&) override {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::blue);
        return pixmap;
    }
    void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) override {
        EXPECT_TRUE(bCodeFocus);
        EXPECT_FALSE(bSelected);
        clicked << sKey;
    }
    QWidget* Window() override { return nullptr; }
};

}  // namespace lvtest
