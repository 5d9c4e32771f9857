#pragma once
// What the recording list window and the load and memo dialogs need from the window that owns
// them (the main window): the catalogue and the folder it was scanned from, the kind filters and
// sort order of its buttons, its hidden play-order list, the two list operations, the look of its
// dialogs and the player commands of the list's keys. The main window implements it; tests use a
// fake.

#include "core/messagefunction.h"
#include "core/playerkeys.h"
#include "recordings/catalogue.h"
#include "recordings/listlines.h"
#include "skin/ownerlook.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace talvo {

class IRecordingListOwner : public virtual IPlayerKeys
{
public:
    // The main window as a widget: dialogs centre on it and disable it.
    virtual QWidget* ownerWidget() = 0;
    // Language index, screen class, fonts F0 and F1 and the logo for the dialogs.
    virtual OwnerLook ownerLook() const = 0;
    // Questions and notices through the owner's message box.
    virtual int ShowMessage(int type, const QString& text) = 0;

    // The folder the catalogue is scanned from (ends with "/"); empty before the user chose one.
    virtual QString recordingFolder() const = 0;
    virtual RecordingCatalogue& catalogue() = 0;
    // Catalogue index of the open recording (the recording number), -1 when none is open.
    virtual int recordingNumber() const = 0;

    // Which kinds the category buttons show, and whether the "asc" button is the visible one.
    virtual KindFilters kindFilters() const = 0;
    virtual bool isAscendingShown() const = 0;

    // The play order: one catalogue index per line of the visible
    // list, in the same order.
    virtual void setPlayOrder(const QList<int>& order) = 0;
    virtual const QList<int>& playOrder() const = 0;
    virtual int currentListIndex() const = 0;
    virtual void setCurrentListIndex(int index) = 0;

    // A line was selected (nothing opens) or double-clicked (it opens); index is the line.
    virtual void SelectListEntry(int index) = 0;
    virtual void OpenRecordingAt(int index) = 0;

    // Stores the memo of the open recording: 1 when stored (the memo display then shows it), 0
    // when the info database could not take it.
    virtual int UpdateMemo(const QString& text) = 0;

    // The open recording has a second camera.
    virtual bool hasTwoVideoStreams() const = 0;
};

} // namespace talvo
