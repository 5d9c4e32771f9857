#pragma once
// What the recording list and its dialogs tests share: a stand-in for the main window that
// records every call the windows make, and a memory card folder of empty files with recording
// names.

#include "i18n/labels.h"
#include "recordings/creclistdlg.h"
#include "recordings/reclistowner.h"
#include "skin/ownerlook.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace talvo::testutil {

// One message put to the user: its box type and text.
struct ShownMessage
{
    int type;
    QString text;
};

class FakeListOwner : public IRecordingListOwner
{
public:
    explicit FakeListOwner(int language = kLanguageEnglish) : look(DefaultOwnerLook(language))
    {
        window.setGeometry(40, 30, 1024, 600);
    }

    // The main window's side.
    QWidget window;
    OwnerLook look;
    QString folder;
    RecordingCatalogue entries;
    int openIndex = -1;
    KindFilters filters{true, true, true};
    bool ascending = true;
    QList<int> order;
    int listIndex = -1;
    bool fullScreen = false;
    bool twoStreams = false;
    bool pauseShown = false;
    int memoResult = 1;
    // The list the main window selects in when told a line was selected.
    CRecListDlg* list = nullptr;
    // Runs while the scan reads the folder name: the scan is under way.
    std::function<void()> duringScan;
    // Shows each message for real after recording it, as the main window does.
    std::function<int(QWidget* owner, int type, const QString& text)> messageBox;

    // What the windows did.
    std::vector<int> selected;
    std::vector<int> opened;
    std::vector<std::string> commands;
    std::vector<ShownMessage> messages;
    std::vector<QString> storedMemos;

    QWidget* ownerWidget() override { return &window; }
    OwnerLook ownerLook() const override { return look; }
    int ShowMessage(int type, const QString& text) override
    {
        messages.push_back({type, text});
        return messageBox ? messageBox(&window, type, text) : kIdCancel;
    }
    QString recordingFolder() const override
    {
        if (duringScan)
            duringScan();
        return folder;
    }
    RecordingCatalogue& catalogue() override { return entries; }
    int recordingNumber() const override { return openIndex; }
    KindFilters kindFilters() const override { return filters; }
    bool isAscendingShown() const override { return ascending; }
    void setPlayOrder(const QList<int>& playOrder) override { order = playOrder; }
    const QList<int>& playOrder() const override { return order; }
    int currentListIndex() const override { return listIndex; }
    void setCurrentListIndex(int index) override { listIndex = index; }
    void SelectListEntry(int index) override
    {
        selected.push_back(index);
        // As the main window does: select the line in the list (which must not report it again).
        if (list)
            list->selectLine(index);
    }
    void OpenRecordingAt(int index) override { opened.push_back(index); }
    int UpdateMemo(const QString& text) override
    {
        storedMemos.push_back(text);
        return memoResult;
    }
    bool hasTwoVideoStreams() const override { return twoStreams; }

    bool isRecordingShown() const override { return openIndex >= 0; }
    bool isFullScreenShown() const override { return fullScreen; }
    bool fullScreenHasTwoVideos() const override { return twoStreams; }
    void OnFullScreen() override { commands.emplace_back("full screen"); }
    void SwitchFullScreenCamera() override { commands.emplace_back("switch camera"); }
    bool isPauseButtonShown() const override { return pauseShown; }
    void OnPlay() override { commands.emplace_back("play"); }
    void OnPause() override { commands.emplace_back("pause"); }
    void ToggleMirror(int camera) override { commands.push_back("mirror " + std::to_string(camera)); }
    void StepFrame(int frames) override { commands.push_back("step " + std::to_string(frames)); }
};

// A card folder holding one empty recording file per letter of `kinds` ("I" constant, "E"
// event, "P" parking), one second apart from 12 May 2013 14:00:00 on, in that order. Whatever the
// folder held before goes.
inline QString MakeCard(const QTemporaryDir& dir, const QString& kinds)
{
    const QString root = dir.path() + QStringLiteral("/card/");
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const QString name = QStringLiteral("130512_14%1%2_%3F.mp4")
                                 .arg(i / 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0'))
                                 .arg(kinds[i]);
        QFile file(root + name);
        file.open(QIODevice::WriteOnly);
    }
    return root;
}

// Where the tests leave their pictures of the windows.
inline QString ScreenshotPath(const char* name)
{
    QDir().mkpath(QStringLiteral(TALVO_RECLIST_SCREENSHOTS));
    return QStringLiteral(TALVO_RECLIST_SCREENSHOTS "/") + QLatin1String(name);
}

} // namespace talvo::testutil
