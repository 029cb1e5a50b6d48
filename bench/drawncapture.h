#pragma once

#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramlink.h"
#include "platform/diagram/diagramsymbol.h"

#include <QString>

#include <functional>
#include <vector>

// What a drawing put on the chart, to build again without the model: a floor's bare build.
struct Drawn
{
    std::vector<zerv::DiagramSymbolSpec> symbols;
    std::vector<zerv::DiagramLinkSpec> links;
};

// The chart's symbols (of the classes symbolClass accepts, all without it) and the links that
// touch one of them; each link end names its symbol by text and the given number.
inline Drawn capture(zerv::DiagramControl &control, qint32 linkEndNumber,
                     const std::function<bool(const QString &)> &symbolClass = {})
{
    Drawn d;
    for (zerv::DiagramSymbol *s : control.symbols()) {
        if (!symbolClass || symbolClass(s->className()))
            d.symbols.push_back({s->className(), s->text(), s->userName(), s->userId(), s->left(), s->top(),
                                 s->width(), s->height()});
    }
    for (zerv::DiagramLink *l : control.links()) {
        if (symbolClass && !symbolClass(l->source()->className()) && !symbolClass(l->destination()->className()))
            continue;
        zerv::DiagramLinkSpec spec;
        spec.className = l->className();
        spec.userName = l->userName();
        spec.userId = l->userId();
        spec.source = {l->source()->text(), linkEndNumber};
        spec.destination = {l->destination()->text(), linkEndNumber};
        d.links.push_back(spec);
    }
    return d;
}

inline void build(zerv::DiagramControl &control, const Drawn &d)
{
    for (const zerv::DiagramSymbolSpec &s : d.symbols)
        control.addSymbol(s);
    for (const zerv::DiagramLinkSpec &l : d.links)
        control.addLink(l);
}
