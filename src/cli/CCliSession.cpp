/*
 * Joins the main frame to its window-less parts, creates it and keeps the result for IsReady.
 */
#include "cli/CCliSession.h"

CCliSession::CCliSession(const CliAnswers& answers, std::ostream& err)
    : m_prompter(answers, err), m_frame(m_prompter, m_settings, m_status, m_wnd) {
    m_ready = m_frame.Create();
}
