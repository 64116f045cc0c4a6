#pragma once

#include <QString>

#include <optional>

namespace outbound::portal {

// What one import run may still write into the photo folder: asked before each photo or video
// preview, it lets the file come only when the run's bytes stay within their budget and the
// disk keeps its free-space floor even if the file is as large as a file may be. So a server
// that sends file after file of the largest size cannot fill the agency's shared disk. The
// floor and the budget count whole files; the import stops at the first refusal, with every
// row where it was, and a later run resumes with a budget of its own.
class ImportMediaBudget {
public:
    struct Limits {
        qint64 runBytes = 0;  // all files of one run together
        qint64 fileBytes = 0; // one file at most
        qint64 freeFloor = 0; // left free on the photo folder's disk
    };
    enum class Verdict { Allowed, RunBudgetSpent, DiskFull };

    // The import's own limits (PortalLimits.h).
    ImportMediaBudget();
    explicit ImportMediaBudget(Limits limits) : m_limits(limits) {}

    // Whether the next file may come, given the free bytes of the photo folder's disk (none
    // when the system does not say: then only the run's budget counts).
    Verdict nextFile(std::optional<qint64> freeBytes) const;
    // Counts a file written.
    void spend(qint64 bytes) { m_spent += bytes; }
    qint64 spent() const { return m_spent; }

    // The Italian message of a refusal, saying why the import stops and how to go on.
    QString refusal(Verdict verdict, std::optional<qint64> freeBytes) const;

private:
    Limits m_limits;
    qint64 m_spent = 0;
};

} // namespace outbound::portal
