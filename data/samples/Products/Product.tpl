{{Set Varname='Name' Database='Catalogue' Table='Products' Field='Name' KeyField='Id' KeyValue='%(Id)'}}
{{Page Title='&(Name)'}}
<p>{{GetField Database='Catalogue' Table='Products' Field='Description' KeyField='Id' KeyValue='%(Id)'}}</p>
<p>Price: {{GetField Database='Catalogue' Table='Products' Field='Price' KeyField='Id' KeyValue='%(Id)'}}</p>
<p><a href="{{Link Template='Catalogue'}}">All products</a></p>
{{PageEnd}}
