{{SiteHeader Title='News'}}
<dl>
{{ForEachRecord Database='News' Table='Items'}}
<dt>{{Field Name='Title'}}</dt><dd>{{Field Name='Text'}}</dd>
{{EndForEach}}
</dl>
{{SiteFooter}}
