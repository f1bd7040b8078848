/*
 * Builds the window in code, wires its buttons and turns the events of both wrappers into text in
 * the message pane. Each click takes one of two routes, chosen by the dll and ocx options: direct
 * calls on objEngineWrapper, or calls by member name on ucEngineWrapper1. The two are separate
 * objects with their own project file, parameters and log settings, so after a change of option
 * Init has to be clicked again before Start.
 */
#include "enginewrapper/frmTest.h"

#include "platform/richtext/RichTextBox.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace enginewrapper {

frmTest::frmTest(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("Form1"));
    setObjectName(QStringLiteral("frmTest"));
    // Frame1 as parent makes these two an exclusive pair of their own; with the form as parent
    // they would join optdll and optocx, and choosing a template would clear the choice of build.
    optTemplate = {new QRadioButton(QStringLiteral("NoParams"), &Frame1), new QRadioButton(QStringLiteral("Params"), &Frame1)};
    rtxtMessages = new platform::richtext::RichTextBox(this);
    const std::pair<QWidget*, const char*> named[] = {
        {&optdll, "optdll"}, {&optocx, "optocx"}, {&Label1, "Label1"}, {&txtProjectFile, "txtProjectFile"},
        {&butInit, "butInit"}, {&Frame1, "Frame1"}, {&butStart, "butStart"}, {&butStop, "butStop"},
        {&Label2, "Label2"}, {rtxtMessages, "rtxtMessages"}, {&ucEngineWrapper1, "ucEngineWrapper1"}};
    for (const auto& [w, name] : named) {
        w->setObjectName(QLatin1String(name));
        // The members are built without a parent and join the form here. They are destroyed before
        // the base class deletes its remaining children and leave the child list as they go, so Qt
        // does not delete them a second time.
        w->setParent(this);
    }
    optTemplate[0]->setObjectName(QStringLiteral("optTemplate(0)"));
    optTemplate[1]->setObjectName(QStringLiteral("optTemplate(1)"));
    // Positions and sizes are in twips, 1440 to the inch: at 96 dpi 15 twips make a pixel, so a
    // left of 120 becomes 8.
    const auto place = [this](QWidget* w, double left, double top, double width, double height) {
        w->setGeometry(platform::ui::Twips::toPxX(left, this), platform::ui::Twips::toPxY(top, this),
                       platform::ui::Twips::toPxX(width, this), platform::ui::Twips::toPxY(height, this));
    };
    place(&optdll, 120, 120, 960, 285);
    place(&optocx, 1200, 120, 960, 285);
    place(&Label1, 120, 540, 720, 255);
    place(&txtProjectFile, 840, 480, 2880, 345);
    place(&butInit, 3840, 480, 1080, 345);
    place(&Frame1, 120, 960, 4320, 720);
    // Coordinates of the template options count from the corner of Frame1, their parent, not from
    // the form.
    place(optTemplate[0], 120, 300, 1800, 285);
    place(optTemplate[1], 2040, 300, 1800, 285);
    place(&butStart, 120, 1800, 1080, 375);
    place(&butStop, 1320, 1800, 1080, 375);
    // Only moved, because the control fixes its own size. With its width of 450 it ends at 4920,
    // in line with butInit and the message pane.
    ucEngineWrapper1.move(platform::ui::Twips::toPxX(4470, this), platform::ui::Twips::toPxY(1080, this));
    place(&Label2, 120, 2280, 1200, 255);
    place(rtxtMessages, 120, 2580, 4800, 2205);
    setFixedSize(platform::ui::Twips::toPxX(5040, this), platform::ui::Twips::toPxY(4905, this));
    // The user cannot type here, so Init works with the file name that the code put in.
    txtProjectFile.setReadOnly(true);
    txtProjectFile.setBackgroundRole(QPalette::Button);
    txtProjectFile.setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    connect(&butInit, &QPushButton::clicked, this, [this] { butInit_Click(); });
    connect(&butStart, &QPushButton::clicked, this, [this] { butStart_Click(); });
    connect(&butStop, &QPushButton::clicked, this, [this] { butStop_Click(); });
    connectEvents();
}

frmTest::~frmTest() = default;

// Checks one option in each group, so that a click finds both a build and a template chosen.
// Subtracting the window's own centre from the screen's gives the top left corner: a 336 x 327
// window on a 1920 x 1040 area at the origin goes to 792, 356. Without a screen the window stays
// where it is.
void frmTest::Form_Load() {
    optdll.setChecked(true);
    optTemplate[0]->setChecked(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

// Catches whatever the work throws, since an exception must not leave a slot and pass through Qt's
// event loop. Steps finished before the failure stay done.
void frmTest::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        const platform::Error e = platform::errorFromException(std::current_exception());
        platform::ui::MsgBox(QString::number(e.number()) + u' ' + e.description());
    }
}

// Resolves the name to its id at each call, so a misspelt member shows up only at run time, as id
// 0. The arguments come by value because invoke needs a vector it may change; its result is
// dropped.
void frmTest::callControl(const char* member, automation::Invoke kind, std::vector<automation::Variant> args) {
    ucEngineWrapper1.invoke(ucEngineWrapper::DispIdOfName(QLatin1String(member)), kind, args);
}

void frmTest::butInit_Click() {
    guarded([this] {
        // The program folder may be read-only: the log goes to the user's state folder, and the
        // project is the user's own copy of the shipped one (publishing writes beside it).
        const QString state = platform::Paths::UserStateFolder();
        // Creates the folder with any missing parents before a log is written there; an existing
        // folder is fine.
        QDir().mkpath(state);
        const QString log = state + QStringLiteral("/publish.log");
        const QString file = platform::Paths::UserCopyOf(txtProjectFile.text());
        if (optdll.isChecked()) {
            // The log path and switch come before Init, so that lines logged during Init already
            // have a place to go.
            objEngineWrapper.setLogFile(log);
            objEngineWrapper.setLoggingActive(true);
            objEngineWrapper.Init(file);
        } else {
            callControl("LogFile", automation::Invoke::Put, {log});
            callControl("LoggingActive", automation::Invoke::Put, {true});
            callControl("Init", automation::Invoke::Method, {file});
        }
    });
}

void frmTest::butStart_Click() {
    guarded([this] {
        const bool params = optTemplate[1]->isChecked();
        const QString name = params ? QStringLiteral("Params") : QStringLiteral("NoParams");
        if (optdll.isChecked()) {
            if (params) {
                // AddParam appends without looking for the same name, so without the reset a
                // second click would pass four entries instead of two.
                objEngineWrapper.ResetParams();
                objEngineWrapper.AddParam(QStringLiteral("Param1"), QStringLiteral("Hi"));
                objEngineWrapper.AddParam(QStringLiteral("Param2"), QStringLiteral("There"));
            }
            objEngineWrapper.StartPublication(name, QStringLiteral("JustAProfile"), QString());
        } else {
            if (params) {
                callControl("ResetParams", automation::Invoke::Method);
                callControl("AddParam", automation::Invoke::Method, {QStringLiteral("Param1"), QStringLiteral("Hi")});
                callControl("AddParam", automation::Invoke::Method, {QStringLiteral("Param2"), QStringLiteral("There")});
            }
            // Leaves the password out; the control's table fills in an empty one, which makes this
            // call equal to the direct one above.
            callControl("StartPublication", automation::Invoke::Method, {name, QStringLiteral("JustAProfile")});
        }
    });
}

// Stops the wrapper that the option names at this moment, so the option must still be the one used
// at Start.
void frmTest::butStop_Click() {
    guarded([this] {
        if (optdll.isChecked()) objEngineWrapper.StopPublication();
        else callControl("StopPublication", automation::Invoke::Method);
    });
}

// Moves the insertion point to the end first, so that the line is appended wherever the user last
// clicked in the pane.
void frmTest::addLine(const QString& text) {
    rtxtMessages->setSelStart(rtxtMessages->Text().size());
    rtxtMessages->setSelText(text + QStringLiteral("\r\n"));
}

// Sets colour and weight before inserting, because they apply to the text that follows. An error
// prints the heading Error and the title in bold, then the message and the template name on
// indented lines; parameters and component follow only when they are not empty.
void frmTest::showMessage(const std::shared_ptr<classMessage>& m) {
    auto& box = *rtxtMessages;
    switch (m->Status()) {
        case smMessageError:
            box.setSelBold(true);
            box.setSelColor(QColor(255, 0, 0));
            box.setSelText(QStringLiteral("\r\nError"));
            break;
        case smMessageWarning:
            box.setSelBold(true);
            box.setSelColor(QColor(0, 0, 255));
            box.setSelText(QStringLiteral("\r\nWarning"));
            break;
        case smMessageNormal:
            box.setSelColor(QColor(0, 0, 0));
            box.setSelBold(true);
            break;
        default: break;
    }
    box.setSelText(QStringLiteral("\r\n") + m->Title());
    // Ends the bold after the title; the colour is left as the status set it.
    box.setSelBold(false);
    box.setSelText(QStringLiteral("\r\n\t") + m->Message());
    box.setSelText(QStringLiteral("\r\n\tTemplate: ") + m->TemplateName());
    if (!m->TemplateParameters().isEmpty()) box.setSelText(QStringLiteral("\r\n\tParameters: ") + m->TemplateParameters());
    if (!m->ComponentName().isEmpty()) box.setSelText(QStringLiteral("\r\n\tComponent: ") + m->ComponentName());
    box.setSelText(QStringLiteral("\r\n"));
    box.setSelStart(box.Text().size());
}

// Connects both wrappers once, whichever option is chosen, so changing the build needs no
// reconnection. The helper gives one handler to two signals and therefore suits only events with
// the same arguments in both classes.
void frmTest::connectEvents() {
    const auto both = [this](auto classSignal, auto controlSignal, auto handler) {
        connect(&objEngineWrapper, classSignal, this, handler);
        connect(&ucEngineWrapper1, controlSignal, this, handler);
    };
    using C = classEngineWrapper;
    using U = ucEngineWrapper;
    both(&C::ProjectInitialized, &U::ProjectInitialized, [this] { addLine(QStringLiteral("Project initialized")); });
    both(&C::PublicationStarted, &U::PublicationStarted, [this] { addLine(QStringLiteral("Publication started")); });
    both(&C::PublicationFinished, &U::PublicationFinished, [this] { addLine(QStringLiteral("Publication finished")); });
    both(&C::PublicationCancelled, &U::PublicationCancelled, [this] { addLine(QStringLiteral("Publication cancelled")); });
    both(&C::FilePublished, &U::FilePublished, [this](QString* f) { addLine(QStringLiteral("This file was published: ") + *f); });
    both(&C::URLPublished, &U::URLPublished, [this](QString* u) { addLine(QStringLiteral("This URL was published: ") + *u); });
    both(&C::Message, &U::Message, [this](std::shared_ptr<classMessage> m) { showMessage(m); });
    // Connected apart from the others because the class passes a pointer to the name and the
    // control passes the text itself.
    connect(&objEngineWrapper, &C::TemplatePublished, this, [this](QString* n) { addLine(QStringLiteral("Template published: ") + *n); });
    connect(&ucEngineWrapper1, &U::TemplatePublished, this, [this](const QString& n) { addLine(QStringLiteral("Template published: ") + n); });
}

}  // namespace enginewrapper
