// lumivane-autotest-driver: posts one automated-test command to Lumivane on
// the session bus, waits with a bound for its reply and prints it as JSON.
//
//   lumivane-autotest-driver [options] [key[:type]=value ...]
//     --request FILE       the request's user info from a JSON object
//     --validation         post the validation command instead (no reply is expected)
//     --cancel             post the cancel command; end after 2 s, or at an error reply
//                          (the program refuses the command)
//     --listen             post nothing, only wait for a reply
//     --cancel-on NAME     while waiting, post the cancel command once NAME is seen on the bus
//     --timeout SECONDS    the longest wait for a reply (default 600)
//     --expect-no-reply    succeed when no reply arrives within the bound
//     --complete-only      wait for the complete reply; error replies (which may answer
//                          another program's request: replies name no request) are only shown
//
// Exit status: 0 a complete reply (or, with --expect-no-reply, none), 1 an
// error reply (or an unexpected reply), 2 no reply within the bound, 3 bad use.
#include <cstdio>
#include <optional>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>

#include "ReplyListener.h"
#include "ReplyText.h"
#include "RequestValues.h"

namespace {

constexpr const char* kCalibrationCommand = "AUTO_RUN_CALIBRATION_COMMAND_NOTIFICATION";
constexpr const char* kValidationCommand = "AUTO_RUN_VALIDATION_COMMAND_NOTIFICATION";
constexpr const char* kCancelCommand = "AUTO_RUN_CANCEL_CALIBRATION_COMMAND_NOTIFICATION";
constexpr const char* kCompleteReply = "AUTO_RUN_COMPLETE_NOTIFICATION";
constexpr const char* kErrorReply = "AUTO_RUN_ERROR_NOTIFICATION";

enum Exit { kComplete = 0, kErrorReplied = 1, kNoReply = 2, kBadUse = 3 };

struct Options {
    QString command = QString::fromLatin1(kCalibrationCommand);
    QVariantMap request;
    QString cancelOn;
    double timeoutSeconds = 600.0;
    bool expectNoReply = false;
    bool posts = true;
    bool completeOnly = false;
};

int badUse(const QString& why) {
    std::fprintf(stderr, "lumivane-autotest-driver: %s\n", why.toLocal8Bit().constData());
    return kBadUse;
}

bool post(QDBusConnection& bus, const QString& name, const QVariantMap& userInfo) {
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(autotest_driver::kNotificationsPath),
                                                     QLatin1String(autotest_driver::kNotificationsInterface),
                                                     QLatin1String(autotest_driver::kPostSignal));
    signal << name << QString() << userInfo;
    return bus.send(signal);
}

std::optional<Options> parse(const QStringList& arguments, QString* why) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasNext = i + 1 < arguments.size();
        if (argument == QLatin1String("--validation")) {
            options.command = QString::fromLatin1(kValidationCommand);
            options.expectNoReply = true;
        } else if (argument == QLatin1String("--cancel")) {
            // The program asks the bus whose the command is: the driver stays on it a while.
            options.command = QString::fromLatin1(kCancelCommand);
            options.expectNoReply = true;
            options.timeoutSeconds = 2.0;
        } else if (argument == QLatin1String("--complete-only")) {
            options.completeOnly = true;
        } else if (argument == QLatin1String("--listen")) {
            options.posts = false;
        } else if (argument == QLatin1String("--expect-no-reply")) {
            options.expectNoReply = true;
        } else if (argument == QLatin1String("--cancel-on") && hasNext) {
            options.cancelOn = arguments[++i];
        } else if (argument == QLatin1String("--timeout") && hasNext) {
            bool ok = false;
            options.timeoutSeconds = arguments[++i].toDouble(&ok);
            if (!ok || options.timeoutSeconds <= 0.0) {
                *why = QStringLiteral("--timeout takes a positive number of seconds");
                return std::nullopt;
            }
        } else if (argument == QLatin1String("--request") && hasNext) {
            QFile file(arguments[++i]);
            if (!file.open(QIODevice::ReadOnly)) {
                *why = QStringLiteral("cannot read %1").arg(file.fileName());
                return std::nullopt;
            }
            if (!autotest_driver::addJsonObject(file.readAll(), options.request, why)) return std::nullopt;
        } else if (argument.startsWith(QLatin1String("--"))) {
            *why = QStringLiteral("unknown option %1").arg(argument);
            return std::nullopt;
        } else if (!autotest_driver::addArgument(argument, options.request, why)) {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QString why;
    const std::optional<Options> options = parse(application.arguments(), &why);
    if (!options) return badUse(why);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return badUse(QStringLiteral("no session bus"));

    int status = options->expectNoReply ? kComplete : kNoReply;
    QElapsedTimer elapsed;
    bool cancelled = false;
    autotest_driver::ReplyListener listener(bus, [&](const QDBusMessage& message) {
        const QString name = autotest_driver::postName(message);
        if (!options->cancelOn.isEmpty() && name == options->cancelOn && !cancelled) {
            cancelled = post(bus, QString::fromLatin1(kCancelCommand), {});
            std::fprintf(stderr, "lumivane-autotest-driver: %s seen, cancel posted\n", name.toLocal8Bit().constData());
        }
        if (name != QLatin1String(kCompleteReply) && name != QLatin1String(kErrorReply)) return;
        QJsonObject reply = autotest_driver::postAsJson(message);
        if (options->completeOnly && name == QLatin1String(kErrorReply)) {
            std::fprintf(stderr, "lumivane-autotest-driver: error reply passed over: %s\n",
                         QJsonDocument(reply).toJson(QJsonDocument::Compact).constData());
            return;
        }
        reply.insert(QStringLiteral("seconds"), static_cast<double>(elapsed.elapsed()) / 1000.0);
        std::printf("%s\n", QJsonDocument(reply).toJson(QJsonDocument::Indented).constData());
        std::fflush(stdout);
        status = options->expectNoReply || name == QLatin1String(kErrorReply) ? kErrorReplied : kComplete;
        application.quit();
    });
    if (!listener.isListening()) return badUse(QStringLiteral("cannot listen on the session bus"));
    // The bus has taken the match rule: replies from here on are seen.
    std::fprintf(stderr, "lumivane-autotest-driver: listening\n");
    std::fflush(stderr);

    elapsed.start();
    if (options->posts && !post(bus, options->command, options->request)) {
        return badUse(QStringLiteral("the command was not sent"));
    }
    QTimer::singleShot(static_cast<int>(options->timeoutSeconds * 1000.0), &application, [&] {
        if (!options->expectNoReply) {
            std::fprintf(stderr, "lumivane-autotest-driver: no reply within %g s\n", options->timeoutSeconds);
        }
        application.quit();
    });
    application.exec();
    return status;
}
