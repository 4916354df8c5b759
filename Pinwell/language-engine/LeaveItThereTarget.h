#pragma once

#include "Pinwell/language-engine/LeaveItThereApp.h"
#include "Pinwell/model/FileIdentity.h"
#include "Pinwell/model/PinwellContext.h"

#include <QDateTime>
#include <QString>
#include <variant>

namespace pinwell {

// Another place named in composer text: an application, a website, a folder or a file.
struct LeaveItThereTarget {
    enum class Kind { application, website, folder, file };

    struct Application {
        QString name;
        QString applicationId;
        bool operator==(const Application&) const = default;
    };
    struct Website {
        QString domain; // lower case, without a leading "www."
        bool operator==(const Website&) const = default;
    };
    struct Folder {
        QString name;
        QString url; // file URL
        bool operator==(const Folder&) const = default;
    };
    struct File {
        QString name;
        QString url; // file URL
        LeaveItThereApp application;
        FileIdentity identity;
        bool operator==(const File&) const = default;
    };

    using Value = std::variant<Application, Website, Folder, File>;
    Value value;

    Kind kind() const { return Kind(value.index()); }
    bool operator==(const LeaveItThereTarget&) const = default;

    // The place under which a cue for this target is saved.
    PinwellContext context(const QDateTime& createdAt) const;
    // How messages name it: a website by its domain, anything else by its name.
    QString name() const;
};

} // namespace pinwell
