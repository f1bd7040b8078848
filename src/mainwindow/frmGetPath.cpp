/*
 * Lets the user choose or create a folder in a modal tree dialog. GetPath puts the starting folder
 * in m_result, shows the window and returns the same field. In between, Form_Load reads it to
 * select the starting node, and the OK and Cancel handlers overwrite it. Loading switches the busy
 * cursor off so that the user can work in the tree, and both handlers switch it on again.
 */
#include "mainwindow/frmGetPath.h"

#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

using platform::ui::Twips;
using vellumkit::VellumUtility;

frmGetPath::frmGetPath(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmGetPath"));
    setWindowTitle(QStringLiteral("Select Folder"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPxX(4800, this), Twips::toPxY(5400, this));
    Label1 = new QLabel(QStringLiteral("Select a folder:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Twips::setGeometryTwips(Label1, 120, 120, 4560, 255);
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    // QFileSystemModel is read-only by default and its items then refuse editing. The in-place
    // rename at the end of butNewFolder_Click depends on this call.
    m_model->setReadOnly(false);
    ptTree = new QTreeView(this);
    ptTree->setObjectName(QStringLiteral("ptTree"));
    ptTree->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column) ptTree->hideColumn(column);
    ptTree->setHeaderHidden(true);
    Twips::setGeometryTwips(ptTree, 120, 420, 4560, 4260);
    butNewFolder = new QPushButton(QStringLiteral("&New Folder"), this);
    butNewFolder->setObjectName(QStringLiteral("butNewFolder"));
    Twips::setGeometryTwips(butNewFolder, 120, 4860, 1215, 375);
    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    Twips::setGeometryTwips(butOK, 2160, 4860, 1215, 375);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    Twips::setGeometryTwips(butCancel, 3465, 4860, 1215, 375);
    connect(butOK, &QPushButton::clicked, this, [this] {
        VellumUtility::HourglassOn();
        hide();
        m_result = selectedFolder();
        unload(QDialog::Accepted);
    });
    connect(butCancel, &QPushButton::clicked, this, [this] {
        hide();
        m_result.clear();
        VellumUtility::HourglassOn();
        unload(QDialog::Rejected);
    });
    connect(butNewFolder, &QPushButton::clicked, this, [this] { platform::tryStep([&] { butNewFolder_Click(); }); });
}

QString frmGetPath::GetPath(const QString& sCurrentPath) {
    frmGetPath window;
    window.m_result = sCurrentPath;
    window.showModal();
    return window.m_result;
}

void frmGetPath::Form_Load() {
    VellumUtility::PrepareForm(this);
    selectFolder(m_result);
    VellumUtility::HourglassOff();
}

// With no current node the index is invalid and filePath gives an empty string, which
// butNewFolder_Click takes as having no parent to create in.
QString frmGetPath::selectedFolder() const { return m_model->filePath(ptTree->currentIndex()); }

void frmGetPath::selectFolder(const QString& path) {
    // An empty path or one that does not exist gives an invalid index, and the tree then keeps its
    // present selection.
    const QModelIndex index = m_model->index(path);
    if (!index.isValid()) return;
    ptTree->setCurrentIndex(index);
    ptTree->scrollTo(index);
}

void frmGetPath::butNewFolder_Click() {
    const QString parent = selectedFolder();
    if (parent.isEmpty()) return;
    QString name = QStringLiteral("New Folder");
    // Tries names until one is free: if "New Folder" and "New Folder (2)" both exist, the new
    // folder becomes "New Folder (3)".
    for (int n = 2; QDir(parent).exists(name); ++n) name = QStringLiteral("New Folder (%1)").arg(n);
    const QModelIndex created = m_model->mkdir(m_model->index(parent), name);
    // mkdir reports failure, such as a missing write permission, by an invalid index. The
    // selection then stays on the parent.
    if (!created.isValid()) return;
    ptTree->setCurrentIndex(created);
    ptTree->edit(created);
}
