#include "databases/WizardParts.h"

#include "databases/DatabaseTree.h"
#include "platform/automation/PropertyBag.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/ContainedControl.h"
#include "platform/ui/Error.h"
#include "platform/ui/Form.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ItemList.h"
#include "store/ProjectObject.h"
#include "wizardframe/Wizard.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace databases {

namespace {

QString entry(const char* name, int n) { return QString::fromLatin1(name) + u'-' + QString::number(n); }
QString entry(const char* name, int n, int c) { return entry(name, n) + u'-' + QString::number(c); }

// The side picture: a band of blue with a tag and a table drawn in it.
QPixmap wizardPicture() {
    QPixmap p(138, 250);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, p.height());
    g.setColorAt(0, QColor(0, 0, 123));
    g.setColorAt(1, QColor(70, 130, 200));
    painter.fillRect(p.rect(), g);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
    const QRect table(24, 120, 90, 70);
    painter.drawRect(table);
    for (int y = table.top() + 18; y < table.bottom(); y += 18) painter.drawLine(table.left(), y, table.right(), y);
    painter.drawLine(table.left() + 30, table.top(), table.left() + 30, table.bottom());
    QFont f = painter.font();
    f.setPixelSize(34);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(QRect(0, 40, p.width(), 50), Qt::AlignCenter, QStringLiteral("{{ }}"));
    return p;
}

class KeyPreview : public QObject {
public:
    KeyPreview(QWidget& window, std::function<bool(int, int)> press, std::function<void(int)> release)
        : QObject(&window), m_window(&window), m_press(std::move(press)), m_release(std::move(release)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease && !override) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !m_window || (w != m_window && !m_window->isAncestorOf(w))) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = platform::ui::vbKeyCode(key);
        // F1 is the window's own: no shortcut of another window takes it first.
        if (override) {
            if (code == platform::ui::vbKey::F1) event->accept();
            return false;
        }
        if (event->type() == QEvent::KeyRelease) {
            if (m_release && !key->isAutoRepeat()) m_release(code);
            return false;
        }
        QPointer<QObject> alive(watched);
        return m_press(code, platform::ui::vbShiftOf(key->modifiers())) || !alive;
    }

private:
    QPointer<QWidget> m_window;
    std::function<bool(int, int)> m_press;
    std::function<void(int)> m_release;
};

}  // namespace

void DesignWizardPages(wizardframe::Wizard& wizard, const QString& imageList, const std::vector<WizardPage>& pages) {
    automation::PropertyBag bag;
    bag.WriteProperty(QStringLiteral("ImageList"), imageList);
    bag.WriteProperty(QStringLiteral("ImagesVisible"), true);
    bag.WriteProperty(QStringLiteral("ImageWidth"), wizard.ImageWidth());
    bag.WriteProperty(QStringLiteral("ImageHeight"), wizard.ImageHeight());
    bag.WriteProperty(QStringLiteral("NextCaption"), wizard.NextCaption());
    bag.WriteProperty(QStringLiteral("BackCaption"), wizard.BackCaption());
    bag.WriteProperty(QStringLiteral("HelpCaption"), wizard.HelpCaption());
    bag.WriteProperty(QStringLiteral("FinishCaption"), wizard.FinishCaption());
    bag.WriteProperty(QStringLiteral("CancelCaption"), wizard.CancelCaption());
    bag.WriteProperty(QStringLiteral("ImageBorderstyle"), wizard.ImageBorderstyle());
    bag.WriteProperty(QStringLiteral("ImageHeightAutoSize"), static_cast<int>(wizard.ImageHeightAutoSize()));
    bag.WriteProperty(QStringLiteral("BoxVisible"), wizard.BoxVisible());
    bag.WriteProperty(QStringLiteral("ImagePosition"), static_cast<int>(wizard.ImagePosition()));
    bag.WriteProperty(QStringLiteral("ShowImageLine"), wizard.ShowImageLine());
    bag.WriteProperty(QStringLiteral("KeyNumber"), static_cast<int>(pages.size()));
    bag.WriteProperty(QStringLiteral("NumPages"), static_cast<int>(pages.size()));
    int n = 0;
    for (const WizardPage& page : pages) {
        ++n;
        bag.WriteProperty(entry("PageKey", n), page.key);
        bag.WriteProperty(entry("PageName", n), page.name);
        bag.WriteProperty(entry("PageOrder", n), n);
        bag.WriteProperty(entry("NumControls", n), static_cast<int>(page.controls.size()));
        bag.WriteProperty(entry("EnableFinishButton", n), page.enableFinish);
        bag.WriteProperty(entry("DisableNextButton", n), page.disableNext);
        bag.WriteProperty(entry("Image", n), page.image);
        int c = 0;
        for (QWidget* control : page.controls) {
            ++c;
            platform::ui::ContainedControl contained(control);
            bag.WriteProperty(entry("ControlName", n, c), contained.Name());
            bag.WriteProperty(entry("ControlLeft", n, c), contained.Left());
            bag.WriteProperty(entry("ControlTabStop", n, c), contained.hasTabStop());
            bag.WriteProperty(entry("ControlIndex", n, c), contained.Index());
        }
    }
    wizard.ReadProperties(bag);
}

void MakeWizardWindow(QWidget& window, const char* name, const QString& title, int widthTwips, int heightTwips) {
    window.setObjectName(QString::fromLatin1(name));
    window.setWindowTitle(title);
    window.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    window.setFixedSize(platform::ui::Twips::toPxX(widthTwips, &window), platform::ui::Twips::toPxY(heightTwips, &window));
}

wizardframe::Wizard* MakeWizardFrame(QWidget& window, std::function<void()> help) {
    auto* wizard = new wizardframe::Wizard(&window);
    wizard->setObjectName(QStringLiteral("Wizard1"));
    wizard->setGeometry(0, 0, window.width(), window.height());
    QObject::connect(wizard, &wizardframe::Wizard::HelpClick, &window, help);
    PreviewKeys(window, [help](int keyCode, int) {
        if (keyCode != platform::ui::vbKey::F1) return false;
        help();
        return true;
    });
    return wizard;
}

commoncontrols::ImageList* MakeWizardImages(platform::ui::Form& window) {
    auto* images = new commoncontrols::ImageList(&window);
    images->setObjectName(QStringLiteral("ImageList1"));
    images->Add(QStringLiteral("wiz"), wizardPicture());
    return images;
}

void MakeHeading(QLabel* label) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 123));
    label->setPalette(p);
}

void SortComboEntries(QComboBox* combo) {
    std::vector<std::pair<QString, QVariant>> entries;
    for (int i = 0; i < combo->count(); ++i) entries.emplace_back(combo->itemText(i), combo->itemData(i));
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const auto& [text, data] : entries) combo->addItem(text, data);
    combo->setCurrentIndex(-1);
}

void PreviewKeys(QWidget& window, std::function<bool(int, int)> onPress, std::function<void(int)> onRelease) {
    new KeyPreview(window, std::move(onPress), std::move(onRelease));
}

std::unique_ptr<ContentDatabase> OpenChosenDatabase(const QComboBox& databases, QComboBox& tables, DatabaseRow& row,
                                                    const QString& source) {
    namespace mb = platform::ui::mb;
    tables.clear();
    if (databases.currentIndex() < 0) return nullptr;
    try {
        auto& project = *GlobalRoutines::objProject();
        const auto found = FindDatabaseRow(project, databases.currentData().toInt());
        if (!found)
            throw platform::Error(platform::err::FileNotFound, source,
                                  QStringLiteral("The database no longer exists in this project."));
        row = *found;
        if (row.type == 0 && !vellumkit::VellumUtility::FileExists(GetDatabaseFilename(row.filename, project))) {
            platform::ui::MsgBox(QStringLiteral("This database cannot be found."), mb::Exclamation,
                                 platform::ui::ProductTitle());
            return nullptr;
        }
        auto database = ContentDatabase::Open(row, project);
        const TableNames names = database->Tables();
        GlobalRoutines::ItemList list(&tables);
        for (const QString& t : names.tables) {
            list.AddItem(t);
            list.setItemData(list.NewIndex(), 0);
        }
        for (const QString& q : names.queries) {
            list.AddItem(q);
            list.setItemData(list.NewIndex(), 1);
        }
        SortComboEntries(&tables);
        return database;
    } catch (...) {
        tables.clear();
        const platform::Error e = platform::errorFromException(std::current_exception());
        platform::ui::MsgBox(QStringLiteral("An error occurred while opening the database.\r\n") + e.description(),
                             mb::Critical, platform::ui::ProductTitle());
        return nullptr;
    }
}

}  // namespace databases
